#pragma once
// The control factory's table of button captions: a tag at the caption's start (compared
// without regard to case) names the framework control that takes the button over and how it is
// set up; the rest of the caption is what follows the tag. The rows are tested in order and the
// first that matches wins; "<spin>" matches only as the whole caption.
//
// A row without a set-up names a control that the framework does not have yet: its buttons stay
// standard buttons, as after a failed subclass.
#include <span>

#include "ui/dialogs/factory/ControlFactoryItem.h"

struct ButtonTagRow {
    const char* tag;
    const char* control;  // the class that takes the button over
    // Makes the control and subclasses the item with it (on the heap, owned by the window); false
    // when the subclass failed (the object is gone, the standard button stays). Throws
    // std::bad_alloc when memory runs out.
    bool (*setUp)(ControlFactoryItem& item, const CString& rest, int variant);
    int variant;        // which of the row's forms (the markup texts' flags)
    bool wholeCaption;  // matches only a caption that is the tag alone
};

std::span<const ButtonTagRow> ButtonTagRows();
// The first row that matches the caption, with the rest behind its tag; null when none.
const ButtonTagRow* FindButtonTag(const CString& caption, CString& rest);
