#pragma once
// The framework's document: the open and save steps that a document class
// builds on. Qt-free, so that the document and its archive test without a
// window system.
#include <cstdio>
#include <string>

class CDocument {
public:
    virtual ~CDocument() = default;

    // A new, empty document. The base has nothing to reset.
    virtual bool OnNewDocument() { return true; }

    // Opens `path` for reading and hands the stream to Serialize. A file that
    // cannot be opened (missing, unreadable, not a regular file) is reported
    // with "Could not open file " + path and gives false.
    virtual bool OnOpenDocument(const std::string& path);

    // Saving never touches the file the document was opened from: a document
    // that stores nothing has nothing to write, so the base writes nothing.
    virtual bool OnSaveDocument(const std::string& path);

    // Reads (`storing` false) or writes the document through `stream`.
    virtual void Serialize(std::FILE* stream, bool storing) = 0;

    const std::string& GetPathName() const { return m_strPathName; }

protected:
    std::string m_strPathName;
};
