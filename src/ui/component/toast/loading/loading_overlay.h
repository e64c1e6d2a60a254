#pragma once
// The widget that shows LoadingManager's box over the application (made by LoadingManager::builder).
#include "ui/component/toast/loading/custom_loading_stack.h"
#include "ui/component/toast/loading/loading_box_set.h"
#include "ui/component/toast/loading/loading_manager.h"

#include <QPointer>
#include <QWidget>
#include <optional>

// Puts the loading box above the application's content.
class LoadingOverlayBuilder : public QWidget, public LoadingBoxHost {
    Q_OBJECT
public:
    explicit LoadingOverlayBuilder(QWidget *child = nullptr, QWidget *parent = nullptr);
    ~LoadingOverlayBuilder() override;
    QWidget *child() const { return _child; }
    CustomLoadingStack *box() const override { return _box; }
    void rebuild(const std::optional<LoadingBoxSet> &set) override;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    QPointer<QWidget> _child;
    QPointer<CustomLoadingStack> _box;
};
