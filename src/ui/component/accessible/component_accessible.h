#pragma once
// Qt's accessibility for the controls the components paint themselves: without it a screen reader
// (and any tool that finds controls by role and name) sees bare widgets. Check boxes and switches
// are check boxes with their state, the tab and segment bars page tab lists with a tab each, the
// dialog and sheet layers dialogs named by their title. Each such control installs it when made.
class QWidget;
class QString;

namespace componentAccessible {
void install();
// The text that names a control without words of its own: the label beside it on its row.
QString labelBeside(const QWidget *control);
} // namespace componentAccessible
