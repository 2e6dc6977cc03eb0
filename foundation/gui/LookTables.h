#pragma once
// What the bitmap toolkit reads of the framework's look: the style (option 6: 0 classic,
// 1 touch, 2 touch with the flat command images), colour entries and resource-id entries.
// The user-interface framework owns these tables and installs them at start-up, before any
// window exists; until then the classic defaults of the entries read here apply.
#include "platform/WinTypes.h"

class LookTables {
public:
    virtual ~LookTables() = default;
    virtual int GetOption(unsigned entry) const;
    virtual COLORREF GetColor(unsigned entry) const;
    virtual int GetResourceId(unsigned entry) const;
};

// Option entry of the style, colour entry of the glyph on light backgrounds, and the
// resource-id entries of the flat command-image strips.
inline constexpr unsigned LOOK_OPTION_STYLE = 6;
inline constexpr unsigned LOOK_COLOR_LIGHT_GLYPH = 35;
inline constexpr unsigned LOOK_ID_FLAT_COLOR_FIRST = 17;
inline constexpr unsigned LOOK_ID_FLAT_COLOR_SECOND = 18;
inline constexpr unsigned LOOK_ID_FLAT_MONO_FIRST = 19;
inline constexpr unsigned LOOK_ID_FLAT_MONO_SECOND = 20;

// Installs the tables (null: the defaults again); the object must outlive its use.
void SetLookTables(const LookTables* tables);
const LookTables& GetLookTables();
