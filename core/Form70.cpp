#include "core/Form70.h"

Form70::Form70()
{
    setWindowTitle(QStringLiteral("ユーザー設定"));
    VSFlexGrid1 = new FlexGrid(this);
    コメント表示 = new QLabel(this);
    コメント表示->hide();
}
