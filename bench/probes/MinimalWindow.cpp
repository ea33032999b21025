// The least a Qt program does to show a window like the diary's: a window
// of the diary frame's size with a grid and a text editor. The benchmark
// ends it once it has gone idle.
#include <QApplication>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The diary's month calendar: six weeks of seven days.
    auto* grid = new QTableWidget(6, 7, &window);
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 7; ++column)
            grid->setItem(row, column, new QTableWidgetItem(QString::number(row * 7 + column + 1)));
    layout->addWidget(grid);
    auto* editor = new QTextEdit(&window);
    editor->setPlainText(QStringLiteral("日記"));
    layout->addWidget(editor);
    // The frame's 15000 × 10100 twips at 15 twips a pixel.
    window.resize(1000, 673);
    window.show();
    return app.exec();
}
