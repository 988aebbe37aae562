#pragma once
// TFMStudio监察: the rule-check monitor at the right of a workspace form. One top node
// per rule part the user may see, its picture the part's state (0 good, 1 only yellow,
// 2 only red, 3 both, 4 switched off), and below it one node per offending item.
#include <QWidget>
#include <vector>

#include "common/array_ex.h"
#include "common/enums.h"

class QTreeWidget;
class QTreeWidgetItem;
class TRule;
class TStudioForm;
class QFrame;

class TFMStudio监察 : public QWidget {
public:
  struct TNIBrief {
    QTreeWidgetItem *node = nullptr;
    TRule *Rule = nullptr;
    int PartIndex = 0;
    TArrayEx<QTreeWidgetItem *> ChildNodes;
  };

  // Parents itself to Form's plReport (or to Form when it has none) and registers in
  // Form's F监察form; builds the top nodes from the rule registry.
  explicit TFMStudio监察(TStudioForm *Form);
  ~TFMStudio监察() override;

  // Re-reads every top node's report and replaces its children.
  void RefreshAllEQs();

  QTreeWidget *tv = nullptr;
  QFrame *pl = nullptr;
  std::vector<QTreeWidgetItem *> FBriefNodes;
  // The node's record (nil for a child node).
  const TNIBrief *BriefOf(const QTreeWidgetItem *node) const;
  // The picture index a node shows (Qt::UserRole + 1).
  static int ImageIndexOf(const QTreeWidgetItem *node);

private:
  void SetNodeImage(QTreeWidgetItem *node, int image);
  void UpdateNode(TNIBrief &brief);

  TStudioForm *FForm;
  std::vector<TNIBrief> FBriefs;  // parallel to FBriefNodes
};
