// "Analyse" → "Auf den Spuren zeigen": the words the protocol list decodes,
// drawn as boxes on the traces, and F3 / Shift+F3 through its search hits.
#include "window/Start.h"

#include "window/AnnotationDrawing.h"
#include "window/ProtocolList.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>

// The menu entry and both shortcuts belong to the window and exist before any protocol list does,
// so each handler has to cope with a missing list.
void Start::buildAnnotationMenu(QMenu* menu)
{
    annotationsShown = menu->addAction(QStringLiteral("Auf den Spuren zeigen"));
    annotationsShown->setObjectName(QStringLiteral("Auf_Spuren_Zeigen"));
    annotationsShown->setCheckable(true);
    annotationsShown->setToolTip(
        QStringLiteral("Die Wörter der Protokoll-Liste als Kästchen unter den Spuren ihrer Datenkanäle zeigen"));
    connect(annotationsShown, &QAction::toggled, this, &Start::Update_View);

    // The list is tested at each key press, not here, because it is made only when first opened;
    // until then F3 does nothing.
    const auto key = [this](const QKeySequence& sequence, bool forward) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, [this, forward] {
            if (protocolList)
                protocolList->goToHit(forward);
        });
    };
    key(QKeySequence(Qt::Key_F3), true);
    key(QKeySequence(Qt::SHIFT | Qt::Key_F3), false);
}

// Needs `protocolList` to exist already: LA_Protokoll_Liste_Click calls it once, right after
// making the list. A second call would redraw twice for each change.
void Start::connectAnnotations()
{
    connect(protocolList.get(), &ProtocolList::annotationsChanged, this, [this] {
        if (annotationsShown->isChecked())
            Update_View();
    });
}

void Start::drawAnnotations(int X_Anfang, int X_Ende)
{
    if (!annotationsShown->isChecked() || !protocolList)
        return;
    // Without a source for exactly this capture the traces stay free of boxes.
    const std::optional<AnnotationSource> source = protocolList->annotationsFor(capture());
    if (!source)
        return;
    drawWordBoxes(*Samplebox, *source, capture(), view(), X_Anfang, X_Ende);
}
