#include <QtCore/qglobal.h>

// Static libraries need an explicit call to register their resources.
void InitTowaResources()
{
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(texts);
}
