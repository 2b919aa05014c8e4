#pragma once
// How a row of the tree or the list stands out from the archive as read:
// an item added (to the changes, or only in the other archive compared
// with), changed (replaced, renamed, moved; other bytes), or removed (only
// in the other archive: shown greyed). The models show a mark as a font or
// colour, with a note saying what changed as the row's tooltip.
#include <QFont>
#include <QVariant>
#include <cstdint>

enum class RowMark : std::uint8_t { None = 0, Added, Changed, Removed };

namespace row_mark {

// The font role's value for `mark`: bold for added, italic for changed and
// removed (the model's other roles grey removed rows); none for no mark.
inline QVariant Font(RowMark mark)
{
    if (mark == RowMark::None)
        return QVariant();
    QFont font;  // only the attributes set here are laid over the view's font
    if (mark == RowMark::Added)
        font.setBold(true);
    else
        font.setItalic(true);
    return font;
}

}  // namespace row_mark
