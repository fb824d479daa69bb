// The suite's colours. Deep slate blue carries the suite, a warm rust/amber marks its accents,
// and neutral steel greys and cream paper draw everyday objects. Windows that want to match the
// pictures take their colours from this list.
#pragma once

#include <QColor>

namespace pal {

inline const QColor slate950{0x10, 0x1D, 0x2E}; // night: splash ground, darkest outlines
inline const QColor slate900{0x15, 0x27, 0x3E}; // outlines of slate objects
inline const QColor slate800{0x1C, 0x33, 0x50}; // banner's left end
inline const QColor slate700{0x24, 0x44, 0x68}; // the suite's deep slate blue
inline const QColor slate600{0x2F, 0x57, 0x82};
inline const QColor slate500{0x44, 0x70, 0x9E};
inline const QColor slate400{0x6A, 0x8F, 0xB8};
inline const QColor slate300{0x9A, 0xB4, 0xD2};
inline const QColor slate200{0xC6, 0xD5, 0xE6};
inline const QColor slate100{0xE4, 0xEC, 0xF5};

inline const QColor rust800{0x7A, 0x33, 0x14}; // outlines of rust and amber objects
inline const QColor rust600{0xA8, 0x4A, 0x1E};
inline const QColor rust500{0xC2, 0x5B, 0x26}; // the accent: rust
inline const QColor amber500{0xE0, 0x8A, 0x2E}; // the accent: amber
inline const QColor amber400{0xEC, 0xA4, 0x45};
inline const QColor amber300{0xF4, 0xC0, 0x6A};
inline const QColor amber200{0xF9, 0xDA, 0x9C};

inline const QColor folder{0xEE, 0xBA, 0x5C}; // manila folders
inline const QColor folderLight{0xF8, 0xD6, 0x8E};
inline const QColor folderEdge{0xA8, 0x6E, 0x1E};

inline const QColor steel800{0x3C, 0x43, 0x4C}; // outlines of grey objects
inline const QColor steel600{0x6B, 0x74, 0x80};
inline const QColor steel400{0xA3, 0xAB, 0xB5};
inline const QColor steel300{0xC2, 0xC8, 0xCF};
inline const QColor steel200{0xDA, 0xDE, 0xE3};
inline const QColor steel100{0xEE, 0xF0, 0xF3};

inline const QColor paper{0xFD, 0xFB, 0xF6};
inline const QColor paperShade{0xEC, 0xE7, 0xDC};
inline const QColor ink{0x2A, 0x2E, 0x35};
inline const QColor leaf{0x5E, 0x9C, 0x4C}; // the one green: lights and healthy readings

inline const QColor windowGrey{0xF0, 0xF0, 0xF0}; // the windows' background
inline const QColor etchDark{0xA0, 0xA0, 0xA0};   // separator, upper line
inline const QColor etchLight{0xFF, 0xFF, 0xFF};  // separator, lower line

} // namespace pal
