#pragma once
// The diagnostic pane of the settings hub: the window's sizes, the layout adapter's results and
// facts about the platform and the process. Secret-looking environment values are masked.
#include "ui/view/base/base_page.h"

#include <QList>
#include <QProcessEnvironment>
#include <QSize>
#include <QWidget>

struct ScreenDataPair {
    QString label;
    QString value;
};
using ScreenDataRow = QList<ScreenDataPair>;

class HdScreenDataView : public BaseStateful {
    Q_OBJECT
public:
    explicit HdScreenDataView(QWidget *parent = nullptr);

    // The rows as they read for a window of this logical size.
    static QList<ScreenDataRow> dataRows(const QSize &window);
    // The shortest text that reads back to v, with ".0" after whole numbers.
    static QString numberText(double v);
    // "{NAME: value, ...}" with the values of secret-looking names, and user:password in
    // addresses, as "***".
    static QString environmentText(const QProcessEnvironment &env);
    static QString maskedValue(const QString &name, const QString &value);

    // The value label of a row's pair (tests read what is shown).
    QString shownValue(const QString &label) const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void rebuild();
    QWidget *_body = nullptr;
};
