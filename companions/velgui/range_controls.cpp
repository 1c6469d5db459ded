/*
 * Implements the three range controls on Qt widgets behind one interface, so that RangeControl can
 * drive any of them by its window handle. The constructors of the ui elements register the control
 * classes; createWidget then builds the widget and takes range and step from the creation
 * parameters. A change by the user of the spin button or slider runs from Qt's valueChanged to
 * notify, while their setters block that signal, so the program's own changes stay silent.
 * RangeControl looks the control up at each call: once the window is gone, reads give 0 and writes
 * do nothing.
 */
#include "velgui/range_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>

#include "window/qt_bridge.h"

namespace tamrel {
namespace {

constexpr int kDefaultMaximum = 100;

class Ranged : public Control {
public:
    virtual int value() = 0;
    virtual void setValue(int value) = 0;
    virtual void setRange(int minimum, int maximum) = 0;

    bool isChange(int code) const override { return code == kRangeValueChanged; }

protected:
    // Undoes the packing of ui::RangeElement::range, and gives the step.
    int takeRange(const WindowSpec& spec) {
        // A step of 0 means that no range was given, which makes it 0 to 100 in steps of 1.
        // Otherwise the low half is the minimum and the high half the maximum: range(-5, 50)
        // arrives as 0x00000032FFFFFFFB, and the 32-bit casts restore -5 and 50. The virtual
        // setRange runs from here, so createWidget must have made its widgets before the call.
        const int step = LOWORD(spec.style);
        const auto limits = static_cast<std::uint64_t>(spec.parameter);
        if (step == 0)
            setRange(0, kDefaultMaximum);
        else
            setRange(static_cast<std::int32_t>(limits), static_cast<std::int32_t>(limits >> 32));
        return std::max(step, 1);
    }
};

// Steps through numbers or, when it has any, through texts.
class SpinBox : public QSpinBox {
public:
    explicit SpinBox(QWidget* parent) : QSpinBox(parent) {
        // A typed number outside the range becomes the nearest limit; Qt would otherwise go back
        // to the previous value.
        setCorrectionMode(CorrectToNearestValue);
        setAccelerated(true);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void setTexts(QStringList texts) {
        // textFromValue reads the texts while range and value are set, so they come first. Three
        // texts give the range 0 to 2; an empty list gives 0 to 0 and shows numbers again.
        texts_ = std::move(texts);
        setRange(0, std::max(static_cast<int>(texts_.size()) - 1, 0));
        setValue(0);
    }

    // Spin buttons above each other are equally wide, whatever their ranges.
    QSize sizeHint() const override {
        const int usualWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000000000"));
        return QSpinBox::sizeHint().expandedTo({usualWidth, 0});
    }

protected:
    QString textFromValue(int value) const override {
        return texts_.isEmpty() ? QSpinBox::textFromValue(value) : texts_.value(value);
    }

    int valueFromText(const QString& text) const override {
        if (texts_.isEmpty()) return QSpinBox::valueFromText(text);
        const int index = indexOf(text);
        // Text that matches nothing leaves the value as it is.
        return index < 0 ? value() : index;
    }

    QValidator::State validate(QString& text, int& caret) const override {
        if (texts_.isEmpty()) return QSpinBox::validate(text, caret);
        if (indexOf(text) >= 0) return QValidator::Acceptable;
        // The beginning of a text has to pass, or longer ones could not be typed. Anything else is
        // Invalid and Qt rejects the key: with A, B and AA, typing "aaz" stops at "aa".
        const auto begins = [&](const QString& whole) { return whole.startsWith(text, Qt::CaseInsensitive); };
        return std::ranges::any_of(texts_, begins) ? QValidator::Intermediate : QValidator::Invalid;
    }

private:
    int indexOf(const QString& text) const {
        for (int index = 0; index < texts_.size(); ++index)
            if (texts_[index].compare(text, Qt::CaseInsensitive) == 0) return index;
        return -1;
    }

    QStringList texts_;
};

class SpinButton : public Ranged {
public:
    QWidget* createWidget(QWidget* parent, const WindowSpec& spec) override {
        box_ = new SpinBox(parent);
        box_->setSingleStep(takeRange(spec));
        QObject::connect(box_, &QSpinBox::valueChanged, [this] { notify(kRangeValueChanged); });
        return box_;
    }

    int value() override {
        // Enter can close a dialog while the field still holds a half-typed number.
        const QSignalBlocker quiet(box_);
        // Interpreting corrects the text: 7 becomes 512 in the range 512 to 16384. That changes
        // the value, and the blocker above keeps a mere read from notifying it.
        if (!box_->hasAcceptableInput()) box_->interpretText();
        return box_->value();
    }

    void setValue(int value) override {
        const QSignalBlocker quiet(box_);
        box_->setValue(value);
    }

    void setRange(int minimum, int maximum) override {
        // A narrower range can move the value, which would otherwise be notified as the user's
        // change.
        const QSignalBlocker quiet(box_);
        box_->setRange(minimum, maximum);
    }

    void setTexts(const std::vector<std::string>& texts) {
        QStringList list;
        for (const std::string& text : texts) list.append(toQString(text));
        const QSignalBlocker quiet(box_);
        box_->setTexts(std::move(list));
    }

private:
    SpinBox* box_ = nullptr;
};

class SliderWithValue : public Ranged {
public:
    QWidget* createWidget(QWidget* parent, const WindowSpec& spec) override {
        auto* const whole = new QWidget(parent);
        slider_ = new QSlider(Qt::Horizontal, whole);
        shown_ = new QLabel(whole);
        auto* const row = new QHBoxLayout(whole);
        row->setContentsMargins({});
        row->addWidget(slider_, 1);
        row->addWidget(shown_);
        whole->setFocusProxy(slider_);
        whole->setFocusPolicy(Qt::StrongFocus);  // or a label's mnemonic would not lead here
        whole->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

        slider_->setMinimumWidth(kLeastLength);
        slider_->setSingleStep(takeRange(spec));
        QObject::connect(slider_, &QSlider::valueChanged, [this] {
            showValue();
            notify(kRangeValueChanged);
        });
        return whole;
    }

    int value() override { return slider_->value(); }

    void setValue(int value) override {
        const QSignalBlocker quiet(slider_);
        slider_->setValue(value);
        // With the signal blocked, the label has to be updated here.
        showValue();
    }

    void setRange(int minimum, int maximum) override {
        const QSignalBlocker quiet(slider_);
        slider_->setRange(minimum, maximum);
        // Room for the maximum from the start, so that the slider does not shrink when the value
        // goes from 9 to 10.
        shown_->setMinimumWidth(shown_->fontMetrics().horizontalAdvance(QString::number(maximum) + ' '));
        showValue();
    }

private:
    static constexpr int kLeastLength = 140;

    void showValue() { shown_->setNum(slider_->value()); }

    QSlider* slider_ = nullptr;
    QLabel* shown_ = nullptr;
};

class ProgressBar : public Ranged {
public:
    QWidget* createWidget(QWidget* parent, const WindowSpec& spec) override {
        bar_ = new QProgressBar(parent);
        takeRange(spec);
        return bar_;
    }

    int value() override { return bar_->value(); }

    // QProgressBar ignores a value outside its range instead of limiting it, so 100000 would leave
    // a bar of 0 to 100 unmoved.
    void setValue(int value) override { bar_->setValue(std::clamp(value, bar_->minimum(), bar_->maximum())); }

    void setRange(int minimum, int maximum) override {
        // Qt resets the bar when its value falls outside the new range, so the value is put back,
        // limited to that range. A new bar holds -1 and so starts at the minimum.
        const int before = bar_->value();
        bar_->setRange(minimum, maximum);
        setValue(before);
    }

private:
    QProgressBar* bar_ = nullptr;
};

}  // namespace

ui::Spin::Spin(int id) : RangeElement(std::string(kSpinClass), id) {
    RegisterControlClass<SpinButton>(kSpinClass);
}

ui::Slider::Slider(int id) : RangeElement(std::string(kSliderClass), id) {
    RegisterControlClass<SliderWithValue>(kSliderClass);
}

ui::FillBar::FillBar(int id) : RangeElement(std::string(kFillBarClass), id) {
    RegisterControlClass<ProgressBar>(kFillBarClass);
}

int RangeControl::value() const {
    auto* const control = controlOf<Ranged>(window_);
    return control == nullptr ? 0 : control->value();
}

void RangeControl::setValue(int value) const {
    if (auto* const control = controlOf<Ranged>(window_)) control->setValue(value);
}

void RangeControl::setRange(int minimum, int maximum) const {
    if (auto* const control = controlOf<Ranged>(window_)) control->setRange(minimum, maximum);
}

void RangeControl::setTexts(const std::vector<std::string>& texts) const {
    if (auto* const spin = controlOf<SpinButton>(window_)) spin->setTexts(texts);
}

}  // namespace tamrel
