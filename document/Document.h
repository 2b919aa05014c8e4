#pragma once
// The framework's document: the open and save steps that a document class
// builds on. Qt-free, so that the document and its archive test without a
// window system. It shows nothing: what an open has to tell the user it
// leaves in GetOpenMessages(), for the caller to show.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A message for the user: `text` (UTF-8), meant `count` times over (a caller
// may fold the repeats into one).
struct DocumentMessage {
    std::string text;
    std::uint64_t count = 1;

    bool operator==(const DocumentMessage& other) const { return text == other.text && count == other.count; }
};

class CDocument {
public:
    virtual ~CDocument() = default;

    // A new, empty document. The base has nothing to reset.
    virtual bool OnNewDocument() { return true; }

    // Opens `path` for reading and hands the stream to Serialize. A file that
    // cannot be opened (missing, unreadable, not a regular file) gives false
    // and the message "Could not open file " + path. Starts the open's
    // messages afresh; a derived class adds its own after calling it.
    virtual bool OnOpenDocument(const std::string& path);

    // Saving never touches the file the document was opened from: a document
    // that stores nothing has nothing to write, so the base writes nothing.
    virtual bool OnSaveDocument(const std::string& path);

    // Reads (`storing` false) or writes the document through `stream`.
    virtual void Serialize(std::FILE* stream, bool storing) = 0;

    const std::string& GetPathName() const { return m_strPathName; }

    // Whether opening `path` again would show what the document shows: here,
    // whether it is the path the document was opened from.
    virtual bool IsUnchangedFile(const std::string& path) const { return !path.empty() && path == m_strPathName; }

    // The messages of the last OnOpenDocument, in the order they arose.
    const std::vector<DocumentMessage>& GetOpenMessages() const { return m_openMessages; }

protected:
    std::string m_strPathName;
    std::vector<DocumentMessage> m_openMessages;
};
