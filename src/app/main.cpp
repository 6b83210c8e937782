#include "app/examview_application.h"
#include "app/tform1.h"

int main(int argc, char** argv) {
    examview::ExamviewApplication application(argc, argv);
    examview::TForm1 Form1;
    Form1.show();
    return application.exec();
}
