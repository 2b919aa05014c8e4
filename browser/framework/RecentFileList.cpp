/*
 * Keeps paths newest first, without duplicates and within a fixed capacity, and copies them to and
 * from numbered profile entries. Changes stay in memory until WriteList is called.
 */
#include "RecentFileList.h"

#include <algorithm>

#include "Profile.h"

RecentFileList::RecentFileList(int size, const QString& section, const QString& entryFormat)
    : m_size(std::max(1, size)), m_section(section), m_entryFormat(entryFormat)
{
}

bool RecentFileList::SameFile(const QString& a, const QString& b)
{
#ifdef _WIN32
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

void RecentFileList::Add(const QString& path)
{
    if (path.isEmpty())
        return;
    // Removing the old entry before prepending means that adding B to a full list A, B, C gives B,
    // A, C and loses nothing.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const QString& entry) { return SameFile(entry, path); }),
                    m_entries.end());
    m_entries.prepend(path);
    while (m_entries.size() > m_size)
        m_entries.removeLast();
}

void RecentFileList::Remove(int index)
{
    if (index >= 0 && index < m_entries.size())
        m_entries.removeAt(index);
}

QString RecentFileList::GetMenuText(int index) const
{
    QString path = m_entries.at(index);
    path.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The path is filled in last, so a "%1" inside it is not taken for a placeholder. Index 0 with
    // "/a&b" gives "&1 /a&&b".
    return QStringLiteral("&%1 %2").arg(index + 1).arg(path);
}

void RecentFileList::ReadList()
{
    m_entries.clear();
    for (int i = 1; i <= m_size; ++i) {
        const QString path = GetProfileString(m_section, m_entryFormat.arg(i));
        const bool repeated = std::any_of(m_entries.begin(), m_entries.end(),
                                          [&](const QString& entry) { return SameFile(entry, path); });
        if (!path.isEmpty() && !repeated)
            m_entries.append(path);
    }
}

void RecentFileList::WriteList() const
{
    // Covers the unused slots too, or entries left from a longer list would come back at the next
    // ReadList.
    for (int i = 0; i < m_size; ++i)
        WriteProfileString(m_section, m_entryFormat.arg(i + 1), i < m_entries.size() ? m_entries.at(i) : QString());
}
