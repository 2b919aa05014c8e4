#pragma once
// Fixtures of the launcher tests: a game folder that is the working folder
// while it lives, recorded messages, and JPEG files made with libjpeg.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QString>

#include "ShowMessage.h"
#include "TempDir.h"

// Name -> contents of every file in a folder.
using FolderFiles = std::map<std::string, std::string>;

// Every file's contents, as many times as they occur.
std::multiset<std::string> ContentsOf(const FolderFiles& files);

// A game folder with the modification switched off: the game's own files
// under their names, the modification's beside them, and sun.exe; each
// file's contents say whose it is.
FolderFiles OffState();

// A fresh temporary folder that is the working folder while the object
// lives; the previous working folder is restored, and the folder and the
// launcher's record of it removed on destruction (a later folder may get
// the same identity).
class GameFolder {
public:
    GameFolder();
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    const std::string& path() const { return m_path; }
    void Write(const std::string& name, const std::string& contents) const;
    void Write(const FolderFiles& files) const;
    FolderFiles Files() const;

private:
    TempDir m_folder;
    std::string m_path;
    std::string m_identity;
};

// Records every ShowMessage while it lives instead of showing a box.
class MessageLog {
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    const std::vector<std::string>& messages() const { return m_messages; }
    void clear() { m_messages.clear(); }

private:
    std::vector<std::string> m_messages;
    ShowMessageHandler m_previous;
};

// A baseline JPEG of `width` x `height` pixels: a colour ramp, or grey when
// `grey` is set.
std::string MakeJpeg(int width, int height, bool grey = false);
