/*
 * Describes a WAV sound and plays it from memory through Qt's audio output. SetSound stores the
 * header and samples and checks the default device; Play builds a buffer and a sink from them, and
 * Stop destroys both. The sink's existence is the playing state, from which UpdateButtons sets the
 * buttons, so it must run after the sink is made or destroyed. The end of the sound reaches Stop
 * through a queued call.
 */
#include "SoundPreview.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QAudioFormat FormatOf(const WaveHeader& header)
{
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(header.sampleRate));
    format.setChannelCount(header.channels);
    // Tag 3 is tested before the depth, or 32-bit float samples would be taken for Int32. The last
    // case also serves 24-bit sounds, which the loader has widened to 32.
    if (header.formatTag == 3)
        format.setSampleFormat(QAudioFormat::Float);
    else if (header.bitsPerSample == 8)
        format.setSampleFormat(QAudioFormat::UInt8);
    else if (header.bitsPerSample == 16)
        format.setSampleFormat(QAudioFormat::Int16);
    else
        format.setSampleFormat(QAudioFormat::Int32);
    return format;
}

}  // namespace

SoundPreview::SoundPreview(QWidget* parent) : QWidget(parent)
{
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("SoundDescription"));
    m_description->setWordWrap(true);
    m_deviceLine = new QLabel(this);
    m_deviceLine->setObjectName(QStringLiteral("SoundDeviceLine"));
    m_deviceLine->setWordWrap(true);
    m_play = new QPushButton(QStringLiteral("&Play"), this);
    m_stop = new QPushButton(QStringLiteral("&Stop"), this);
    connect(m_play, &QPushButton::clicked, this, &SoundPreview::Play);
    connect(m_stop, &QPushButton::clicked, this, &SoundPreview::Stop);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_play);
    buttons->addWidget(m_stop);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_description);
    layout->addLayout(buttons);
    layout->addWidget(m_deviceLine);
    layout->addStretch(1);
    UpdateButtons();
}

SoundPreview::~SoundPreview()
{
    // The buttons that Stop updates still exist here: child widgets are deleted later, in
    // QWidget's destructor.
    Stop();
}

QString SoundPreview::DurationText(std::uint64_t milliseconds)
{
    // Cut to tenths, not rounded: 83,456 ms gives 834 tenths, shown as 1:23.4. Minutes run on past
    // 59, so an hour is 60:00.0.
    const std::uint64_t tenths = milliseconds / 100;
    return QStringLiteral("%1:%2.%3").arg(tenths / 600).arg(tenths / 10 % 60, 2, 10, QLatin1Char('0')).arg(tenths % 10);
}

void SoundPreview::SetSound(const WaveHeader& header, QByteArray samples)
{
    Stop();
    m_header = header;
    m_samples = std::move(samples);
    m_description->setText(QStringLiteral("WAV sound, %1, %2 channel%3, %4 Hz, %5-bit")
                               .arg(DurationText(header.DurationMs()))
                               .arg(header.channels)
                               .arg(header.channels == 1 ? QString() : QStringLiteral("s"))
                               .arg(header.sampleRate)
                               .arg(header.bitsPerSample));
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        m_deviceLine->setText(QStringLiteral("No sound device: the sound cannot be played here."));
    else if (!device.isFormatSupported(FormatOf(header)))
        m_deviceLine->setText(QStringLiteral("The sound device cannot play this kind of sound."));
    else
        m_deviceLine->clear();
    // An empty device line also stands for a sound the device can play: UpdateButtons tests its
    // text, so the line must be set before that call.
    m_deviceLine->setVisible(!m_deviceLine->text().isEmpty());
    UpdateButtons();
}

void SoundPreview::Clear()
{
    Stop();
    m_header = WaveHeader{};
    m_samples.clear();
    m_description->clear();
    m_deviceLine->clear();
    UpdateButtons();
}

void SoundPreview::Play()
{
    Stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (!m_header.Read() || device.isNull())
        return;
    // The sink reads from this buffer while it plays, so the buffer is a member and must outlive
    // the sink.
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->setData(m_samples);
    m_buffer->open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(device, FormatOf(m_header));
    // Stop destroys the sink, which must not happen inside the sink's own signal; the queued call
    // runs after the handler has returned.
    connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        // Played to the end, or the device went away: ready to play again.
        if (state == QAudio::IdleState || state == QAudio::StoppedState)
            QMetaObject::invokeMethod(this, &SoundPreview::Stop, Qt::QueuedConnection);
    });
    m_sink->start(m_buffer.get());
    UpdateButtons();
}

void SoundPreview::Stop()
{
    if (m_sink) {
        // Disconnected first, because stop() changes the state too and would queue another Stop,
        // which could end a sound that Play starts next.
        m_sink->disconnect(this);
        m_sink->stop();
    }
    // The sink goes before the buffer it reads from; the buttons come last, since IsPlaying looks
    // at the sink.
    m_sink.reset();
    m_buffer.reset();
    UpdateButtons();
}

bool SoundPreview::IsPlaying() const
{
    return m_sink != nullptr;
}

void SoundPreview::UpdateButtons()
{
    const bool playable = m_header.Read() && m_deviceLine->text().isEmpty();
    const bool playing = IsPlaying();
    // A focused button that is disabled hands the focus on down the chain (to
    // the folder tree); the button that takes over its part takes it first.
    const bool buttonHadFocus = m_play->hasFocus() || m_stop->hasFocus();
    QPushButton* const enabled = playing ? m_stop : m_play;
    // Enabled before setFocus, as a disabled button takes no focus. With nothing playing and a
    // sound that cannot be played, both buttons end up disabled.
    enabled->setEnabled(playing || playable);
    if (buttonHadFocus && enabled->isEnabled())
        enabled->setFocus(Qt::OtherFocusReason);
    (playing ? m_play : m_stop)->setEnabled(false);
}
