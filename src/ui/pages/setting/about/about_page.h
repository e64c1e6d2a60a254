#pragma once
// The about page: logo, title and running version, the four agreement pages and the version
// check. The desktop hub shows it as a pane; the phone opens it as "/about".
#include "ui/view/base/base_page.h"
#include "ui/pages/func_module/web/common_web_send.h"

class IArrowChooseCell;
class ICommonText;

// Layout measures of the desktop about pane.
struct SettingHelper {
    static constexpr double hdContentLRPadding = 40;
    static constexpr double hdContentTBPadding = 40;
    static QMargins margin() { return QMargins(6, 0, 0, 0); }
};

// The frame of the version mark: white, with a border in the border colour at 60 %.
class AboutVersionMark : public QWidget {
    Q_OBJECT
public:
    explicit AboutVersionMark(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

class AboutPage : public BaseStateful {
    Q_OBJECT
public:
    explicit AboutPage(QWidget *parent = nullptr);

    ICommonText *versionMark() const { return _version; }
    IArrowChooseCell *row(const QString &title) const;
    // The upgrade dot after "版本更新": red while a newer version exists.
    QColor upgradeDotColor() const;
    // The web entry each agreement row opens (none for other rows).
    static WebEntrance agreementEntrance(const QString &rowTitle);

private:
    void refreshDot();
    ICommonText *_version = nullptr;
    QWidget *_dot = nullptr;
};
