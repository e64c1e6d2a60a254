#pragma once
// Qt's file dialog reads the machine's locale for its dates and sizes and names folders in English
// whatever translation is loaded. Installed once, every file dialog the program opens shows its
// type, size and date columns in the program's own locale (zh_CN) instead.
class QFileDialog;

namespace QtDialogTexts {
void install();
// What install does to each dialog as it shows; a dialog done twice keeps the first.
void apply(QFileDialog *dialog);
} // namespace QtDialogTexts
