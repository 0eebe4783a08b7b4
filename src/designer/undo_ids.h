#pragma once

namespace zorvex {

// Ids of the designer's undo commands; commands of one id may merge.
enum class UndoId {
    MoveElements = 1,
    ChangeFont,
    ChangeSetting,
    ResizeElement,
};

} // namespace zorvex
