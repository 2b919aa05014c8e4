#pragma once
// The preview of a sound: what it is and how long it lasts, Play and Stop.
// The samples play through the default audio output; where there is none
// (no sound card, a headless session) a line says so and Play is greyed.
//
// Owns the samples it is given and the output while it plays; a new sound,
// Clear() or destruction stops the one playing.
#include <memory>

#include <QWidget>

#include "WaveHeader.h"

class QAudioSink;
class QBuffer;
class QLabel;
class QPushButton;

class SoundPreview : public QWidget {
    Q_OBJECT
public:
    explicit SoundPreview(QWidget* parent = nullptr);
    ~SoundPreview() override;

    // Shows the sound of `header` with the sample bytes `samples`.
    void SetSound(const WaveHeader& header, QByteArray samples);
    // Stops and forgets the sound.
    void Clear();

    void Play();
    void Stop();
    bool IsPlaying() const;

    // "0:02.5": minutes, seconds and tenths.
    static QString DurationText(std::uint64_t milliseconds);

    QPushButton* GetPlayButton() const { return m_play; }
    QPushButton* GetStopButton() const { return m_stop; }
    QLabel* GetDeviceLine() const { return m_deviceLine; }
    QLabel* GetDescription() const { return m_description; }

private:
    void UpdateButtons();

    WaveHeader m_header;
    QByteArray m_samples;
    QLabel* m_description = nullptr;
    QLabel* m_deviceLine = nullptr;
    QPushButton* m_play = nullptr;
    QPushButton* m_stop = nullptr;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
};
