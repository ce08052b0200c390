// The program's entry: the web engine's resolver switch goes into the
// environment before anything of the web engine loads, then the program runs.
#include "app/startup.h"

int main(int argc, char** argv)
{
    app::put_resolver_switch();
    return app::main(argc, argv);
}
