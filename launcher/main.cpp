// The launcher: one window over the game folder it is started in.
#include <QApplication>

#include "LauncherArt.h"
#include "TForm1.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setWindowIcon(LauncherIcon());
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
