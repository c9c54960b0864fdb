#pragma once
// The look of the screens: colours and text styles shared by every panel builder, so a new
// panel matches the others by naming a style instead of copying numbers. The face itself is
// picked by the label from the language in force; a style says size, colour and outline.

#include "platform/common/math.h"

namespace upshot {

struct TextStyle {
  float size = 48;
  Color color = Color::White();
  bool outline = true;  ///< the dark rim that keeps light text readable over the field
};

struct UiTheme {
  // Colours.
  Color ink = Color::Hex(0x1b1530);    ///< dark text on light buttons and badges; the cover
  Color cream = Color::Hex(0xfff8e7);  ///< light text over the field
  Color gold = Color::Hex(0xffe066);   ///< buff announcements
  Color pale = Color::Hex(0xfff3b0);   ///< the first-jump call and the bullet recovery
  Color health = Color::Hex(0xff5d73);
  Color cyan = Color::Hex(0x6ee7f2);  ///< bullet time
  Color heightFill = Color::Hex(0x6ee7f2, 0.85f);
  Color tapShade = Color::Hex(0x0b0820, 0.01f);  ///< all but clear: a full-screen tap target
  Color shade = Color::Hex(0x0b0820, 0.6f);      ///< dims the screen under a window
  Color band =
      Color::Hex(0x0f1428);  ///< behind the HUD's strip and counters: opaque, the level never shows through
  Color slowTint = Color::Hex(0x6ee7f2, 0.16f);  ///< the screen while time is slowed

  // Text styles.
  TextStyle counter{58, cream};         ///< numbers beside an icon
  TextStyle hint{44, cream};            ///< a line of advice
  TextStyle bigButton{78, ink, false};  ///< the word on a large button
  TextStyle badge{42, ink, false};      ///< a number on a small badge
  TextStyle announcement{60, gold};
  TextStyle call{72, pale};         ///< a full-screen call to act
  TextStyle gauge{40, cream};       ///< a gauge's reading
  TextStyle caption{38, cream};     ///< the name under an icon button
  TextStyle title{76, cream};       ///< a window's heading
  TextStyle setting{56, cream};     ///< a settings row's name
  TextStyle choice{46, cream};      ///< the word on a choice button, chosen or not
  TextStyle body{40, cream};        ///< a line of text inside a window
  TextStyle small{34, ink, false};  ///< a short text on a light card or button
  TextStyle news{34, gold};         ///< the level strip's word on what a level brings first
};

/// The game's one theme.
inline const UiTheme& GameTheme() {
  static const UiTheme theme;
  return theme;
}

}  // namespace upshot
