#include "app/App.h"

namespace zb {

int RunApp(int argc, char** argv)
{
    return 0;
}

} // namespace zb
