#pragma once
// The preview beside (or below) the file list: what the current file holds,
// without extracting it. Text and settings files as text, pictures (the
// formats Qt reads, and PCX), WAV sounds with Play and Stop, anything else
// as a hex view of its first 64 KiB. Under it one line gives the file's
// exact size in bytes, its offset in the archive and its full path there.
//
// Reading and decoding run on a worker thread: ShowEntry returns at once
// (it sets the line under the preview), and the content follows when it is
// ready; a load overtaken by a newer ShowEntry is dropped unseen. Moving
// quickly through a list starts a load only once the current row has rested
// for `settleDelay`.
//
// Wiring: it hears of each archive from the document (SubscribeTo; or
// SetArchive, not owned), and shares the archive's handle on its file, so a
// load outlives a close and reads the very file the list shows. The main
// window hands it the current entry (ShowEntry), which must stay valid until
// the next ShowEntry or SetArchive.
#include <memory>

#include <QFutureWatcher>
#include <QWidget>

#include "ArchiveObserver.h"
#include "PreviewLoader.h"

class CArchiveEntry;
class CArchiveFile;
class ElidedLabel;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QTimer;
class SoundPreview;

class PreviewPane : public QWidget, public IArchiveObserver {
    Q_OBJECT
public:
    explicit PreviewPane(QWidget* parent = nullptr);
    ~PreviewPane() override;

    void SetArchive(const CArchiveFile* archive);
    // Hears of `document`'s archives (SetArchive) until destroyed; the
    // document must outlive the pane.
    void SubscribeTo(CVaultpryDoc* document) { m_subscription = ArchiveSubscription(document, this); }
    void ArchiveReplaced(CArchiveFile* archive) override { SetArchive(archive); }
    // The file to preview; null shows nothing.
    void ShowEntry(const CArchiveEntry* entry);
    // A file whose bytes are on disk (one the archive's changes add or
    // replace): `name` (Windows-1252) says its kind, as an entry's does, and
    // the line below names the file ("25 bytes, from /home/me/rules.ini").
    // A file that cannot be opened shows the problem with its reason.
    void ShowDiskFile(const std::string& name, const std::string& utf8Path);

    // "12,345 bytes, offset 4,096, \DATA\MAPS\forest.ini"
    static QString EntryLine(const CArchiveEntry& entry);

    // What the pane shows now (after the last load that arrived).
    enum class Page { Empty, Text, Picture, Sound, Problem };
    Page GetPage() const;
    QPlainTextEdit* GetTextView() const { return m_text; }
    QLabel* GetPictureLabel() const { return m_picture; }
    const QImage& GetImage() const { return m_image; }
    SoundPreview* GetSoundPreview() const { return m_sound; }
    QLabel* GetProblemLine() const { return m_problem; }
    ElidedLabel* GetEntryLine() const { return m_entryLine; }
    bool IsLoading() const { return m_loading; }

    int settleDelay = 40;  // milliseconds

signals:
    // A load has arrived and is shown.
    void Loaded();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Drops what is shown or loading, for the next file.
    void Clear();
    void StartLoad();
    void ShowContent(const PreviewContent& content);
    void ShowProblem(const QString& text);
    void FitPicture();

    std::shared_ptr<const ArchiveSource> m_source;  // the shown archive's
    ArchiveSubscription m_subscription;
    PreviewRequest m_pending;
    bool m_hasPending = false;
    bool m_loading = false;
    quint64 m_generation = 0;
    QTimer* m_settle = nullptr;
    QImage m_image;

    QStackedWidget* m_pages = nullptr;
    QWidget* m_empty = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QScrollArea* m_pictureArea = nullptr;
    QLabel* m_picture = nullptr;
    SoundPreview* m_sound = nullptr;
    QLabel* m_problem = nullptr;
    ElidedLabel* m_entryLine = nullptr;
};
