#pragma once
// The most recently opened files, newest first, as the File menu lists them.
// Kept in the profile: section "Recent File List", values "File1" (newest)
// to "File<n>". Paths are absolute, as the user's file system spells them.
#include <QString>
#include <QStringList>

class RecentFileList {
public:
    // Room for `size` files (at least 1).
    explicit RecentFileList(int size = 4, const QString& section = QStringLiteral("Recent File List"),
                            const QString& entryFormat = QStringLiteral("File%1"));

    // Puts `path` first; an entry for the same file moves up instead of
    // appearing twice, and the oldest falls off when the list is full.
    void Add(const QString& path);

    // Removes entry `index` (0 is the newest); out of range does nothing.
    void Remove(int index);

    int GetSize() const { return m_size; }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const QString& operator[](int index) const { return m_entries.at(index); }
    const QStringList& Entries() const { return m_entries; }

    // The menu text of entry `index`: its number as access key, a space and
    // the path, with any '&' of the path doubled so it shows as written.
    QString GetMenuText(int index) const;

    // Loads the list from the profile, skipping empty and repeated values.
    void ReadList();
    // Stores the list; slots beyond the current count are written empty.
    void WriteList() const;

private:
    static bool SameFile(const QString& a, const QString& b);

    int m_size;
    QString m_section;
    QString m_entryFormat;
    QStringList m_entries;
};
