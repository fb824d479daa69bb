#pragma once
// What the window remembers of the jacket on screen: whether it was read from a .film file (and is
// then saved back into that file), that file and its picture, and the picture chosen since the
// last new or opened jacket.
#include <QString>

namespace velmora::jacket {

struct JacketState
{
    bool IsOpenedJacket = false;
    QString OpenedJacketFile;    // full path of the opened .film file
    QString OpenedJacketPicture; // that path without its extension, then ".jpg"
    QString ChosenPicture;       // empty when no picture was chosen
};

} // namespace velmora::jacket
