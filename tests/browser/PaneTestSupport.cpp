#include "PaneTestSupport.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ArchiveBuilder.h"

namespace {

struct PendingListing {
    const std::vector<ArchiveNode>* entries;
    std::uint64_t at;
};

}  // namespace

std::string BuildArchiveBytes(const std::vector<ArchiveNode>& top)
{
    // Listings are laid out one after the other in the order they are
    // reached; each folder record points at its listing further on.
    ArchiveBuilder builder;
    std::vector<PendingListing> listings{{&top, 0}};
    std::uint64_t nextListing = 44 * (top.size() + 1);
    std::vector<std::pair<const ArchiveNode*, std::uint64_t>> files;  // record position
    for (size_t i = 0; i < listings.size(); ++i) {
        const PendingListing listing = listings[i];
        std::uint64_t at = listing.at;
        for (const ArchiveNode& node : *listing.entries) {
            if (node.folder) {
                builder.Folder(at, node.name, static_cast<std::uint32_t>(nextListing));
                listings.push_back({&node.children, nextListing});
                nextListing += 44 * (node.children.size() + 1);
            } else {
                files.emplace_back(&node, at);
            }
            at += 44;
        }
        builder.End(at);
    }
    std::uint64_t data = nextListing;
    for (const auto& [node, at] : files) {
        builder.File(at, node->name, static_cast<std::uint32_t>(node->data.size()), static_cast<std::uint32_t>(data));
        builder.Bytes(data, node->data);
        data += node->data.size();
    }
    return builder.bytes();
}

bool WaitUntil(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

std::map<std::string, std::string> ReadFolder(const std::string& folder)
{
    std::map<std::string, std::string> found;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string relative = std::filesystem::relative(item.path(), folder).generic_string();
        if (item.is_directory()) {
            found[relative + "/"] = "";
        } else {
            std::ifstream in(item.path(), std::ios::binary);
            found[relative] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return found;
}

QPoint CellCentre(const QAbstractItemView& view, const QModelIndex& index)
{
    return view.visualRect(index).center();
}

void DoubleClick(QWidget* widget, const QPoint& point)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
}
