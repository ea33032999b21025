/*
 * Gives the family-anniversary window its title and builds no controls.
 */
#include "daytexts/Form4.h"

Form4::Form4()
{
    setWindowTitle(QStringLiteral("家族の記念日"));
}
