#pragma once

#include <QWidget>
#include <vector>

namespace tamrel::tablewnd {

/// A row of buttons that goes on in a further row where the window is too narrow for their captions.
class ButtonRows : public QWidget {
public:
    explicit ButtonRows(int spacing);

    /// Adopts the button.
    void add(QWidget* button);

private:
    void resizeEvent(QResizeEvent*) override { arrange(); }
    void arrange();

    int spacing_;
    std::vector<QWidget*> buttons_;
};

}  // namespace tamrel::tablewnd
