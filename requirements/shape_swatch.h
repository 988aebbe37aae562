#pragma once
// A filled rectangle with a frame, as the legend swatches beside level radio buttons:
// pen colour and width, fill colour (0x00BBGGRR values).
#include <QWidget>

class TShapeSwatch : public QWidget {
public:
  explicit TShapeSwatch(QWidget *Parent = nullptr);
  void SetLook(int PenColor, int PenWidth, int BrushColor);
  int PenColor() const { return FPenColor; }
  int PenWidth() const { return FPenWidth; }
  int BrushColor() const { return FBrushColor; }

protected:
  void paintEvent(QPaintEvent *e) override;

private:
  int FPenColor = 0;
  int FPenWidth = 1;
  int FBrushColor = 0xFFFFFF;
};
