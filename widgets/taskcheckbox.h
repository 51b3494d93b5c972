#pragma once

#include "widgets/fancycheckbox.h"

// The tick box of a task entry.
class TaskCheckbox : public FancyCheckbox
{
    Q_OBJECT

public:
    explicit TaskCheckbox(QWidget* parent = nullptr);

    QSize sizeHint() const override;
};
