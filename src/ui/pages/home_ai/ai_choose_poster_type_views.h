#pragma once
// The poster type chooser: the grouped type buttons, the sample picture, the desktop dialog and
// the phone page, all over the poster types and the choice of AiCommonLogic.
#include "ui/view/base/base_page.h"
#include "ui/pages/home_ai/poster_type.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class AiCommonLogic;
class Route;

struct PosterGroup {
    QString title;
    QList<PosterType> types;
};

class ChoosePosterTitleView : public QWidget {
    Q_OBJECT
public:
    ChoosePosterTitleView(AiCommonLogic *logic, double screenWidth, QWidget *parent = nullptr);

    // The groups in their fixed order ("海报", "微信群/朋友圈", "小红书", "其他"), empty ones left out;
    // each type carries its group's title.
    static QList<PosterGroup> _createMenus(const QList<Json> &posterTypes);
    static QString groupTitleOf(int64_t moduleType);
    static bool isSelected(const PosterType &type, const PosterType &selected);
    // Opens the poster editor for a type: k "type" or k "id", else the toast "暂未开放".
    static void _toOpenPosterAIWebView(AiCommonLogic *logic, const PosterType &type);

    // The buttons as shown, for tests.
    QList<QWidget *> typeButtons() const { return _buttons; }

private:
    QList<QWidget *> _buttons;
};

class ShowPosterSimpleImage : public QWidget {
    Q_OBJECT
public:
    ShowPosterSimpleImage(const PosterType &type, QSize box, QWidget *parent = nullptr);
    const PosterType &posterType() const { return _type; }

private:
    PosterType _type;
};

class HDAiChoosePosterTypeView : public QWidget {
    Q_OBJECT
public:
    explicit HDAiChoosePosterTypeView(QWidget *parent = nullptr);
    static Route *show();

    ChoosePosterTitleView *titleView() const { return _titles; }
    ShowPosterSimpleImage *sample() const { return _sample; }

private:
    void rebuildBody();
    QPointer<AiCommonLogic> _logic;
    QWidget *_bodyRow = nullptr;
    ChoosePosterTitleView *_titles = nullptr;
    ShowPosterSimpleImage *_sample = nullptr;
};

class MobileAiChoosePosterTypePage : public BaseStateful {
    Q_OBJECT
public:
    explicit MobileAiChoosePosterTypePage(AiCommonLogic *logic, QWidget *parent = nullptr);

    ChoosePosterTitleView *titleView() const { return _titles; }
    ShowPosterSimpleImage *sample() const { return _sample; }

private:
    void rebuildBody();
    QPointer<AiCommonLogic> _logic;
    QWidget *_body = nullptr;
    ChoosePosterTitleView *_titles = nullptr;
    ShowPosterSimpleImage *_sample = nullptr;
};
