#pragma once

#include <QObject>
#include <QWidget>
#include <memory>

namespace zun::ui {

// Keeps a screen's logic alive exactly as long as its view: made the view's last child, it is
// deleted after the view's own elements, which may still call the logic while they go.
template <typename Logic>
class LogicHolder : public QObject {
  public:
    explicit LogicHolder(std::unique_ptr<Logic> logic) : logic_(std::move(logic)) {}

  private:
    std::unique_ptr<Logic> logic_;
};

template <typename Logic>
void keepWith(QWidget* view, std::unique_ptr<Logic> logic) {
    (new LogicHolder<Logic>(std::move(logic)))->setParent(view);
}

}  // namespace zun::ui
