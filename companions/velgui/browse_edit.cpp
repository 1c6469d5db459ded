#include "velgui/browse_edit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "window/controls.h"
#include "window/qt_bridge.h"

namespace tamrel {
namespace {

constexpr int kGap = 4;

class EditWithButton : public Control {
public:
    QWidget* createWidget(QWidget* parent, const WindowSpec& spec) override {
        auto* const whole = new QWidget(parent);
        auto* const edit = new QLineEdit(toQString(spec.text), whole);
        auto* const button = new QToolButton(whole);
        button->setText(QStringLiteral("\u2026"));
        button->setToolTip(QStringLiteral("Browse (F4)"));
        button->setAccessibleName(QStringLiteral("Browse"));
        button->setFixedHeight(edit->sizeHint().height());

        auto* const row = new QHBoxLayout(whole);
        row->setContentsMargins({});
        row->setSpacing(kGap);
        row->addWidget(edit, 1);
        row->addWidget(button);
        whole->setFocusProxy(edit);
        whole->setFocusPolicy(Qt::StrongFocus);  // or a label's mnemonic would not lead here
        whole->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

        QObject::connect(edit, &QLineEdit::textEdited, [this] { notify(EN_CHANGE); });
        QObject::connect(button, &QToolButton::clicked, [this] { notify(BN_CLICKED); });
        return whole;
    }

    std::optional<LRESULT> onMessage(UINT message, WPARAM wParam, LPARAM) override {
        if (message == WM_KEYDOWN && wParam == VK_F4) notify(BN_CLICKED);
        return {};
    }

    bool isChange(int code) const override { return code == EN_CHANGE; }
};

}  // namespace

ui::BrowseEdit::BrowseEdit(int id) : CustomElement(std::string(kBrowseEditClass), id) {
    RegisterControlClass<EditWithButton>(kBrowseEditClass);
}

}  // namespace tamrel
