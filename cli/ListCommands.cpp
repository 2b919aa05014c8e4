// vpry list and vpry tree: the command-line face of the load walk. The text
// is gathered in one buffer and handed to standard output in large pieces;
// a folder's path is formatted once for all its entries.
#include <charconv>
#include <functional>

#include "ArchiveFile.h"
#include "LoadLines.h"
#include "TerminalText.h"
#include "Vpry.h"

namespace vpry {
namespace {

constexpr std::size_t kOutputPiece = 256 * 1024;

const std::vector<OptionSpec>& ListingOptions()
{
    static const std::vector<OptionSpec> specs = {{"json", 0, false}};
    return specs;
}

// Gathers output and writes it in large pieces. Once a write failed, Full
// says so and the command stops.
class OutputText {
public:
    explicit OutputText(std::ostream& out) : m_out(out) { m_text.reserve(kOutputPiece + 4096); }
    ~OutputText() { Write(); }

    std::string& Text() { return m_text; }
    // Writes the text once it is large; false when a write failed.
    bool Pass() { return m_text.size() < kOutputPiece || Write(); }

private:
    bool Write()
    {
        if (m_out)
            m_out.write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
        m_text.clear();
        return static_cast<bool>(m_out);
    }

    std::ostream& m_out;
    std::string m_text;
};

void AppendNumber(std::string& text, std::uint32_t number)
{
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.append(digits, end);
}

// The folders from the top-level folder down to `folder`.
std::vector<const CArchiveFolder*> Chain(const CArchiveFolder* folder)
{
    std::vector<const CArchiveFolder*> chain;
    for (; folder; folder = folder->m_pParent)
        chain.insert(chain.begin(), folder);
    return chain;
}

// \DATA\MAPS with each name quoted; empty for no folder.
std::string QuotedPath(const CArchiveFolder* folder)
{
    std::string path;
    for (const CArchiveFolder* f : Chain(folder)) {
        path += '\\';
        AppendQuotedName(path, f->NameBytes());
    }
    return path;
}

// ["DATA","MAPS"]
std::string JsonPath(const CArchiveFolder* folder)
{
    std::string path = "[";
    for (const CArchiveFolder* f : Chain(folder)) {
        if (path.size() > 1)
            path += ',';
        AppendJsonString(path, f->NameBytes());
    }
    return path + ']';
}

int WithArchive(const char* command, const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const std::function<void(const CArchiveFile&, bool json)>& body)
{
    CommandLine line;
    int status;
    if (!ParseCommand(command, args, ListingOptions(), line, out, err, status))
        return status;
    if (line.operands.size() != 1 || line.operands[0].empty())
        return UsageError(command, "expects exactly one ARCHIVE", err);
    const CArchiveFile archive(line.operands[0]);
    const LoadVerdict verdict = ReportLoad(archive, line.operands[0], err);
    if (!verdict.usable)
        return verdict.status;
    body(archive, !line.options.empty());
    return verdict.status;
}

// Writes `folder` and its sub-folders, depth first. `parentPath` is the
// parent's path as the output shows it: \A\B, or the JSON array ["A","B"].
bool PrintFolders(const CArchiveFolder& folder, const std::string& parentPath, bool json, OutputText& output)
{
    std::string& text = output.Text();
    std::string path;
    if (json) {
        text += "{\"path\":";
        text += parentPath;
        text += ",\"name\":";
        AppendJsonString(text, folder.NameBytes());
        text += "}\n";
        path.assign(parentPath, 0, parentPath.size() - 1);
        if (path.size() > 1)
            path += ',';
        AppendJsonString(path, folder.NameBytes());
        path += ']';
    } else {
        path = parentPath + '\\';
        AppendQuotedName(path, folder.NameBytes());
        text += path;
        text += '\n';
    }
    if (!output.Pass())
        return false;
    for (const CArchiveFolder* sub : folder.m_subFolders) {
        if (!PrintFolders(*sub, path, json, output))
            return false;
    }
    return true;
}

}  // namespace

int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return WithArchive("list", args, out, err, [&out](const CArchiveFile& archive, bool json) {
        OutputText output(out);
        std::string& text = output.Text();
        // Entries of one listing follow each other: their folder's path is
        // formatted once.
        const CArchiveFolder* lastFolder = nullptr;
        std::string path = json ? JsonPath(nullptr) : std::string();
        for (const CArchiveEntry& entry : archive.GetEntries()) {
            if (entry.GetFolder() != lastFolder) {
                lastFolder = entry.GetFolder();
                path = json ? JsonPath(lastFolder) : QuotedPath(lastFolder);
            }
            if (json) {
                text += "{\"size\":";
                AppendNumber(text, entry.GetSize());
                text += ",\"offset\":";
                AppendNumber(text, entry.GetOffset());
                text += ",\"path\":";
                text += path;
                text += ",\"name\":";
                AppendJsonString(text, entry.NameBytes());
                text += "}\n";
            } else {
                AppendNumber(text, entry.GetSize());
                text += '\t';
                AppendNumber(text, entry.GetOffset());
                text += '\t';
                text += path;
                text += '\t';
                AppendQuotedName(text, entry.NameBytes());
                text += '\n';
            }
            if (!output.Pass())
                return;
        }
    });
}

int Tree(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return WithArchive("tree", args, out, err, [&out](const CArchiveFile& archive, bool json) {
        OutputText output(out);
        if (const CArchiveFolder* root = archive.GetRootFolder())
            PrintFolders(*root, json ? "[]" : "", json, output);
    });
}

}  // namespace vpry
