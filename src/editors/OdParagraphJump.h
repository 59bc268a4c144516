#pragma once
#include "platform/OdGtkTextView.h"

// Ctrl+Up and Ctrl+Down of the edit controls: a paragraph starts at a non-empty displayed line that
// follows an empty one. Each gives the start of the displayed line the caret goes to.
long OdParagraphDownTarget(const OdGtkTextView& view);
long OdParagraphUpTarget(const OdGtkTextView& view);
