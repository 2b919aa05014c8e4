/*
 * Gives the launcher tests real files to work on and a way to compare them. GameFolder makes its
 * temporary folder the working folder of the whole process, so tests can use bare file names.
 * Write and Files turn a map of names and contents into a folder and back, and ContentsOf drops
 * the names, so that renames alone make no difference. The working folder and the message handler
 * are shared by the process, so nested GameFolder or MessageLog objects must end in reverse order.
 */
#include "LauncherTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QFile>

#include <jpeglib.h>

#include "FolderHandle.h"
#include "SwitchRecord.h"

namespace fs = std::filesystem;

// The identity is taken now, because a test may rename or replace the folder later.
GameFolder::GameFolder() : m_path(m_folder.path().string()), m_identity(FolderIdentityOf(m_path))
{
    fs::current_path(m_path);  // the TempDir restores the working folder
}

GameFolder::~GameFolder()
{
    // Runs before the members are destroyed. A folder that was never switched may have no record,
    // and the failed removal is ignored.
    QFile::remove(SwitchRecordPath(m_identity));
}

void GameFolder::Write(const std::string& name, const std::string& contents) const
{
    // An existing file is emptied and rewritten in place, so it keeps its inode.
    std::ofstream out(fs::path(m_path) / name, std::ios::binary);
    out << contents;
}

void GameFolder::Write(const FolderFiles& files) const
{
    for (const auto& [name, contents] : files)
        Write(name, contents);
}

FolderFiles GameFolder::Files() const
{
    FolderFiles files;
    for (const auto& entry : fs::directory_iterator(m_path)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

MessageLog::MessageLog()
{
    m_previous = SetShowMessageHandler([this](const QString& text) { m_messages.push_back(text.toStdString()); });
}

MessageLog::~MessageLog()
{
    SetShowMessageHandler(std::move(m_previous));
}

std::string MakeJpeg(int width, int height, bool grey)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // Must be set before the compressor is created, which already reports errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself, and the caller has to free it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the colour space, so that is set first, and the quality after them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * info.input_components);
    while (info.next_scanline < info.image_height) {
        // For a width of 8, red runs 0, 36, 72 and so on to 255. The max() avoids a division by
        // zero for one pixel.
        for (int x = 0; x < width; ++x) {
            if (grey) {
                row[x] = 128;
            } else {
                // Red grows to the right, blue downwards, green stays low.
                row[3 * x + 0] = static_cast<unsigned char>(x * 255 / std::max(1, width - 1));
                row[3 * x + 1] = 32;
                row[3 * x + 2] = static_cast<unsigned char>(info.next_scanline * 255 / std::max(1, height - 1));
            }
        }
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

std::multiset<std::string> ContentsOf(const FolderFiles& files)
{
    std::multiset<std::string> contents;
    for (const auto& entry : files)
        contents.insert(entry.second);
    return contents;
}

FolderFiles OffState()
{
    // All contents differ, so a file can be recognised under any name.
    return {{"Theme.ini", "game theme"},  {"rules.ini", "game rules"},       {"ai.ini", "game ai"},
            {"art.ini", "game art"},      {"title.pcx", "game title"},       {"vdtheme.ini", "mod theme"},
            {"vdrules.ini", "mod rules"}, {"vdhsrules.ini", "mod hs rules"}, {"vdai.ini", "mod ai"},
            {"vdart.ini", "mod art"},     {"vdtitle.pcx", "mod title"},      {"sun.exe", "game"}};
}
