/*
 * Gives the installed helper no seam: removalSeam() answers null, so removals run unwatched.
 */
#include "RemovalSeam.h"

NoFollowRemoval::Seam *removalSeam()
{
    return nullptr;
}
