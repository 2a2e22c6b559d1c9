// The program's entry; its composition is app/.
#include "app/app.h"

int main(int argc, char** argv) { return zv::runApp(argc, argv); }
