#pragma once
// A scroll area that drags its content itself (the pull-to-refresh list) carries this property set
// to true: the program-wide dragging of lists leaves its viewport alone.
inline constexpr char kOwnDragProperty[] = "orvaneOwnDrag";
