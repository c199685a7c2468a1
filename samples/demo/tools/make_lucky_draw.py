#!/usr/bin/env python3
"""Writes the lucky-draw screen of the sample game: the ball image (white, tinted per ball by the
templates) and the template of the screen, under src/Assets/ui/lucky. The screen is a disk tilted away from the viewer with three ball machines
on it; each machine is a box of walls with bodies and colliders, eight balls, the points the
balls are pushed toward, and an end ball that rolls off the roof into the machine's trigger.
Every run writes the same bytes; run it again after changing the layout, then re-pack."""
import json
import math
import os

from make_game_assets import ASSETS, Canvas, circle, hexc, vgrad

OUT = os.path.join(ASSETS, "ui", "lucky")
FONT = {"asset": "path:fonts/DejaVuSerif-Bold.ttf#Font"}
BUTTON = {"asset": "path:ui/common/button.png#Sprite"}
PANEL = {"asset": "path:ui/common/panel.png#Sprite"}
BALL = {"asset": "path:ui/lucky/ball.png#Sprite"}

RADIUS = 220  # the disk's radius, canvas units
TILT = 50     # degrees the disk leans back
# Label, panel colour (nearly opaque, so the panel in front hides the ones behind it), ball colour.
PRIZES = [("GOLD", "#5C3D0AF0", "#FDE68A"), ("RUBY", "#5A0F24F0", "#FDA4AF"), ("JADE", "#0D4A2AF0", "#86EFAC")]
BALL_COLOURS = ["#F43F5E", "#3B82F6", "#22C55E", "#EAB308", "#A855F7", "#F97316", "#06B6D4", "#F8FAFC"]
BALLS = 8


def ball_image(path, s=64):
    c = Canvas(s, s)
    shade = vgrad((255, 255, 255, 1), (170, 170, 170, 1), 2, s - 2)
    c.paint(circle(s / 2, s / 2, s / 2 - 2), shade)
    c.paint(circle(s * 0.36, s * 0.32, s * 0.12), (255, 255, 255, 0.8))
    c.save(path)


def quat_x(deg):
    h = math.radians(deg) / 2
    return [round(math.sin(h), 6), 0, 0, round(math.cos(h), 6)]


def rt(pos=(0, 0, 0), size=(0, 0), rotation=None, **extra):
    fields = {"anchoredPosition3D": list(pos), "sizeDelta": list(size)}
    if rotation:
        fields["localRotation"] = rotation
    fields.update(extra)
    return {"type": "RectTransform", "fields": fields}


def node(name, *components, children=(), active=True):
    out = {"name": name, "components": list(components), "children": list(children)}
    if not active:
        out["active"] = False
    return out


def image(colour, sprite=None, sliced=False, raycast=False):
    fields = {"color": colour, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = sprite
    if sliced:
        fields["type"] = 1
    return {"type": "Image", "fields": fields}


def text(value, size, colour, font=None):
    fields = {"text": value, "fontSize": size, "alignment": 4, "color": colour, "raycastTarget": False}
    if font:
        fields["font"] = font
    return {"type": "Text", "fields": fields}


def button(name, label, pos, size, colour, label_colour="#FFFFFF"):
    return node(name, rt(pos, size), image(colour, BUTTON, sliced=True, raycast=True), {"type": "Button"},
                children=[node("Text", {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                          "anchoredPosition": [0, 3],
                                                                          "sizeDelta": [0, 0]}},
                               text(label, 26, label_colour, FONT))])


def wall(name, pos, size):
    return node(name, rt(pos, size), image("#C4B5FD59"),
                {"type": "BoxCollider2D", "fields": {"size": list(size), "friction": 0.2}})


def machine(index, prize):
    """One panel of the disk: its drawing layer, its label and its ball machine."""
    label, colour, light = prize
    base = "Stage/Disk/Panel%d/Machine" % index
    balls = []
    for i in range(BALLS):
        # Two rows on the floor, a little apart, so the machine starts at rest.
        x = -75 + (i % 4) * 50 + (i // 4) * 20
        y = -136 + (i // 4) * 30
        balls.append(node("Ball%d" % i, rt((x, y, 0), (28, 28)), image(BALL_COLOURS[i], BALL),
                          {"type": "Rigidbody2D", "fields": {"mass": 1}},
                          {"type": "CircleCollider2D", "fields": {"radius": 14, "bounciness": 0.4, "friction": 0.2}}))
    tops = [node("Top%d" % i, rt((x, 140, 0))) for i, x in enumerate((-50, 0, 50))]
    end_ball = node("EndBall", rt((0, 0, 0), (30, 30)), image(light, BALL),
                    {"type": "Rigidbody2D", "fields": {"mass": 1}},
                    {"type": "CircleCollider2D", "fields": {"radius": 15, "friction": 0.6}})
    root_fields = {
        "balls": [{"ref": "%s/Ball%d" % (base, i)} for i in range(BALLS)],
        "endBall": {"ref": base + "/EndRoot/EndBall"},
        "bottom": {"ref": base + "/Bottom"},
        "tops": [{"ref": "%s/Top%d" % (base, i)} for i in range(3)],
        "boxs": {"ref": base + "/Boxs"},
        "forces": 3000,
        "lc": 30,
    }
    machine_node = node(
        "Machine", rt(), {"type": "RigidBodyBallRoot", "fields": root_fields},
        # Where the end ball lands after rolling off the roof: outside the walls, out of the
        # tumbling balls' reach.
        {"type": "BoxCollider2D", "fields": {"offset": [130, 120], "size": [40, 100], "isTrigger": True}},
        children=[node("Boxs", rt(), children=[wall("Floor", (0, -156, 0), (212, 12)),
                                               wall("Roof", (0, 156, 0), (212, 12)),
                                               wall("Left", (-100, 0, 0), (12, 324)),
                                               wall("Right", (100, 0, 0), (12, 324))]),
                  *balls, node("Bottom", rt((0, -140, 0))), *tops,
                  node("EndRoot", rt((-70, 177, 0)), children=[end_ball])])
    theta = math.radians(270 + 120 * index)
    pos = (round(RADIUS * math.cos(theta), 3), round(RADIUS * math.sin(theta), 3), 0)
    return node("Panel%d" % index, rt(pos, (236, 380), quat_x(-TILT)),
                {"type": "Canvas", "fields": {"overrideSorting": True, "sortingOrder": 1}},
                image(colour, PANEL, sliced=True),
                children=[node("Text", rt((0, 172, 0), (220, 36)), text(label, 30, light, FONT)), machine_node])


def view():
    lean = math.radians(TILT)
    front = (0, round(-RADIUS * math.cos(lean), 3), round(-RADIUS * math.sin(lean), 3))
    back = (0, round(RADIUS * math.cos(lean), 3), round(RADIUS * math.sin(lean), 3))
    disk_fields = {
        "childs": [{"ref": "Stage/Disk/Panel%d" % i} for i in range(3)],
        "childController": [{"ref": "Stage/Disk/Panel%d/Machine" % i} for i in range(3)],
        "f": {"ref": "Stage/Front"},
        "b": {"ref": "Stage/Back"},
    }
    stage = node("Stage", rt((0, 60, 0)), children=[
        node("Front", rt(front)), node("Back", rt(back)),
        node("Disk", rt(rotation=quat_x(TILT)), {"type": "Disk", "fields": disk_fields},
             children=[machine(i, p) for i, p in enumerate(PRIZES)])])
    full = {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}
    return node("LuckyDrawView", full, image("#0B0820FA", raycast=True), {"type": "CanvasGroup"}, children=[
        node("Title", rt((0, 324, 0), (640, 50)), text("LUCKY DRAW", 40, "#FDE68A", FONT)),
        node("Status", rt((0, 290, 0), (1000, 30)), text("", 22, "#E2E8F0")),
        stage,
        button("Back", "BACK", (540, 318, 0), (150, 60), "#EF4444"),
        button("Left", "TURN <", (-470, -250, 0), (170, 64), "#6366F1"),
        button("Right", "> TURN", (470, -250, 0), (170, 64), "#6366F1"),
        button("Draw", "DRAW", (0, -324, 0), (220, 64), "#22C55E", "#052E16"),
    ])


def write_json(path, tree):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(tree, f)
        f.write("\n")


def main():
    ball_image(os.path.join(OUT, "ball.png"))
    write_json(os.path.join(OUT, "LuckyDrawView.prefab"), view())


if __name__ == "__main__":
    main()
