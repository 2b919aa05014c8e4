/*
 * Keeps one JSON file per game folder, turning a SwitchRecord into JSON and back. Each ToJson has
 * a reader that fills a missing field with a default, so a record with gaps still loads. StampFile
 * measures a file for the stamps, and Settle carries a finished group from the plan into the
 * record in memory; nothing reaches the disk until SaveSwitchRecord runs. SetSwitchRecordFolder
 * changes a setting shared by the whole process, so it has to come before the loads and saves it
 * is meant for.
 */
#include "SwitchRecord.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include "FolderHandle.h"

namespace {

QString& RecordFolderSetting()
{
    // A static inside a function is made at the first call, so use during start-up does not depend
    // on the order in which globals are built.
    static QString folder;
    return folder;
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string Text(const QJsonValue& value)
{
    return value.toString().toStdString();
}

QJsonObject ToJson(const FileStamp& stamp)
{
    // `modified` goes out as text: a double holds whole numbers exactly only up to 2^53, about
    // 9.0e15, and nanoseconds since 1970 are near 1.7e18.
    return {{"name", Text(stamp.name)},
            {"size", static_cast<qint64>(stamp.size)},
            {"modified", QString::number(stamp.modified)},
            {"sha256", Text(stamp.hash)}};
}

FileStamp StampFromJson(const QJsonObject& json)
{
    FileStamp stamp;
    stamp.name = Text(json["name"]);
    // A missing size becomes -1, as in a fresh FileStamp, which no real file's size equals.
    stamp.size = static_cast<std::int64_t>(json["size"].toDouble(-1));
    stamp.modified = json["modified"].toString().toLongLong();
    stamp.hash = Text(json["sha256"]);
    return stamp;
}

QJsonObject ToJson(const GroupRecord& group)
{
    QJsonObject json{{"gameFile", Text(group.gameFile)},
                     {"modification", Text(group.modification)},
                     {"placed", ToJson(group.placed)},
                     {"hadGameFile", group.hadGameFile}};
    if (group.hadGameFile)
        json["movedAway"] = ToJson(group.movedAway);
    return json;
}

GroupRecord GroupFromJson(const QJsonObject& json)
{
    GroupRecord group;
    group.gameFile = Text(json["gameFile"]);
    group.modification = Text(json["modification"]);
    group.placed = StampFromJson(json["placed"].toObject());
    group.hadGameFile = json["hadGameFile"].toBool(true);
    group.movedAway = StampFromJson(json["movedAway"].toObject());
    return group;
}

QJsonObject ToJson(const RecordedPlan& plan)
{
    QJsonArray groups;
    for (const RecordedGroup& group : plan.groups) {
        QJsonArray renames;
        for (const Rename& step : group.renames)
            renames.append(QJsonObject{{"from", Text(step.from)}, {"to", Text(step.to)}});
        QJsonObject json{{"gameFile", Text(group.gameFile)}, {"renames", renames}};
        if (plan.switchOn)
            json["after"] = ToJson(group.after);
        groups.append(json);
    }
    return {{"switch", plan.switchOn ? "on" : "off"}, {"done", plan.done}, {"groups", groups}};
}

RecordedPlan PlanFromJson(const QJsonObject& json)
{
    RecordedPlan plan;
    plan.switchOn = json["switch"].toString() != QLatin1String("off");
    // A plan without the flag counts as done, so a gap in the file does not look like a switch
    // that was cut off.
    plan.done = json["done"].toBool(true);
    for (const QJsonValue& value : json["groups"].toArray()) {
        const QJsonObject groupJson = value.toObject();
        RecordedGroup group;
        group.gameFile = Text(groupJson["gameFile"]);
        for (const QJsonValue& step : groupJson["renames"].toArray())
            group.renames.push_back({Text(step.toObject()["from"]), Text(step.toObject()["to"])});
        group.after = GroupFromJson(groupJson["after"].toObject());
        plan.groups.push_back(std::move(group));
    }
    return plan;
}

}  // namespace

int StampFile(const FolderHandle& folder, const std::string& name, FileStamp& stamp)
{
    // The caller's stamp is filled only after both calls succeed, so on an error it keeps its old
    // value. The size is that of the bytes read, not the one from Stat, so size and hash describe
    // the same contents.
    EntryInfo info;
    if (const int error = folder.Stat(name, info))
        return error;
    std::string contents;
    if (const int error = folder.ReadAll(name, contents))
        return error;
    stamp.name = name;
    stamp.size = static_cast<std::int64_t>(contents.size());
    stamp.modified = info.modified;
    stamp.hash = QCryptographicHash::hash(QByteArrayView(contents.data(), static_cast<qsizetype>(contents.size())),
                                          QCryptographicHash::Sha256)
                     .toHex()
                     .toStdString();
    return 0;
}

const GroupRecord* SwitchRecord::Find(const std::string& gameFile) const
{
    // The spelling must match exactly. The pointer leads into `groups` and goes stale once Settle
    // erases or adds an entry.
    for (const GroupRecord& group : groups)
        if (group.gameFile == gameFile)
            return &group;
    return nullptr;
}

void SwitchRecord::Settle(const RecordedGroup& group, bool switchOn)
{
    // The old entry goes first, so settling a group twice does not leave two. The break is needed,
    // as erase makes `it` invalid.
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        if (it->gameFile == group.gameFile) {
            groups.erase(it);
            break;
        }
    }
    if (switchOn)
        groups.push_back(group.after);
}

QString SwitchRecordFolder()
{
    if (!RecordFolderSetting().isEmpty())
        return RecordFolderSetting();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/switches");
}

void SetSwitchRecordFolder(const QString& folder)
{
    RecordFolderSetting() = folder;
}

QString SwitchRecordPath(const std::string& identity)
{
    QString name = QString::fromStdString(identity);
    // Windows allows no colon in a file name: the identity "12:34" gives folder-12-34.json.
    name.replace(QLatin1Char(':'), QLatin1Char('-'));
    return SwitchRecordFolder() + QStringLiteral("/folder-") + name + QStringLiteral(".json");
}

bool LoadSwitchRecord(const std::string& identity, SwitchRecord& record, std::string& error)
{
    // Cleared first, so a false return leaves an empty record and not the remains of an earlier
    // one.
    record = SwitchRecord();
    QFile file(SwitchRecordPath(identity));
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        error = (file.fileName() + QStringLiteral(" cannot be read: ") + file.errorString()).toStdString();
        return false;
    }
    QJsonParseError parseError;
    // Reads at most 1 << 20 = 1048576 bytes; JSON cut off in the middle there is reported as
    // damaged.
    const QJsonDocument document = QJsonDocument::fromJson(file.read(1 << 20), &parseError);
    if (!document.isObject()) {
        error = (file.fileName() + QStringLiteral(" is damaged: ") + parseError.errorString()).toStdString();
        return false;
    }
    const QJsonObject json = document.object();
    record.folder = Text(json["folder"]);
    for (const QJsonValue& value : json["groups"].toArray())
        record.groups.push_back(GroupFromJson(value.toObject()));
    if (json.contains("plan"))
        record.plan = PlanFromJson(json["plan"].toObject());
    return true;
}

bool SaveSwitchRecord(const std::string& identity, const SwitchRecord& record, std::string& error)
{
    const QString path = SwitchRecordPath(identity);
    // QSaveFile makes no folders itself; mkpath also returns true when the folder is already
    // there.
    if (!QDir().mkpath(SwitchRecordFolder())) {
        error = (SwitchRecordFolder() + QStringLiteral(" cannot be made")).toStdString();
        return false;
    }
    QJsonArray groups;
    for (const GroupRecord& group : record.groups)
        groups.append(ToJson(group));
    const QJsonObject json{{"folder", Text(record.folder)}, {"groups", groups}, {"plan", ToJson(record.plan)}};
    // Written aside and renamed over the old record: whole or not at all.
    QSaveFile file(path);
    // Stops at the first step that fails. Without a commit, QSaveFile drops its temporary file and
    // the old record stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(json).toJson()) < 0 || !file.commit()) {
        error = (path + QStringLiteral(" cannot be written: ") + file.errorString()).toStdString();
        return false;
    }
    return true;
}
