#pragma once
// The suite's widget style: the platform's own, with the menu bar's overflow arrows drawn in code.
// The stock arrows are picture files whose loading makes Qt scan its image plugins, which costs a
// program of the suite a noticeable part of its start-up for a button that rarely shows.
#include <QProxyStyle>

namespace velmora {

class SuiteStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

} // namespace velmora
