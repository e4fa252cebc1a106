#pragma once

#include "Platform/Trash.h"

// What a fake move to the Trash answers when only whether it moved matters:
// ok as `moved`, no paths, no reason. Any thread.
inline Trash::Result fakeTrashMove(bool moved)
{
    Trash::Result result;
    result.ok = moved;
    return result;
}
