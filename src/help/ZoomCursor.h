#pragma once

#include <QCursor>

// The zoom tool's cursor: a magnifying glass with a plus, its hot spot in the middle of the lens.
QCursor MagnifierCursor();
