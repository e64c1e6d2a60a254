#pragma once
// A PDF's pages drawn onto a printer (a Windows printer, or a PDF file in the wine test) whose
// page is forced to the label's size and margins: each page of the document becomes one page of
// the device, fitted inside the margins and centred. Spoolers on Windows pass a PDF only to the
// few printers that read PDF themselves; drawn this way every driver prints it.
#include <QByteArray>
#include <QSizeF>
#include <QString>

class QPrinter;

// The printer's page: exactly pagePoints (no paper of the driver's list), marginPoints on every side.
void forcePdfPage(QPrinter &printer, const QSizeF &pagePoints, double marginPoints);

// Draws every page of pdf onto device, whose page is already forced (forcePdfPage), at the
// device's resolution. Returns an empty text, or why nothing was drawn.
QString paintPdfPages(QPrinter &device, const QByteArray &pdf);
