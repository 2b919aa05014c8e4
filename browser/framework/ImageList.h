#pragma once
// A list of equally sized pictures, cut from bitmaps whose images stand side
// by side; one colour of each bitmap is the transparent mask. Items of the
// panes refer to pictures by index.
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <vector>

class CImageList {
public:
    // An empty list of pictures of `imageSize`.
    explicit CImageList(QSize imageSize = QSize(16, 16)) : m_imageSize(imageSize) {}

    // Cuts `bitmap` into images of the list's size, left to right (a bitmap
    // taller than the images gives its top rows), makes `mask` transparent
    // and appends them. Returns the index of the first image added, or -1
    // when the bitmap is narrower than one image.
    int AddMasked(const QPixmap& bitmap, const QColor& mask);

    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    QSize GetImageSize() const { return m_imageSize; }
    // The picture at `index`; a null pixmap for an index out of range.
    QPixmap GetImage(int index) const;

    // An icon showing `normal`, and `selected` while its item is selected.
    QIcon MakeIcon(int normal, int selected) const;

private:
    QSize m_imageSize;
    std::vector<QPixmap> m_images;
};
