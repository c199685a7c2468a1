"""`lumen api` lists the custom UI graphics and the scratch card with exactly the members scripts
may rely on, and the padding's value type."""
import sys
import unittest

from lumen_api_test import api, section


class UiGraphicsApi(unittest.TestCase):
    def test_members_are_exactly_the_script_names(self):
        code, markdown, err = api()
        self.assertEqual(code, 0, err)
        self.assertEqual(section(markdown, "HyperlinkText"), ["SetVerticesDirty", "OnPointerClick", "onHrefClick"])
        self.assertEqual(section(markdown, "UILineRenderer"),
                         ["AddVector2Point", "AddTransformPoint", "InsertVector2PointAt", "RemovePointAt", "ClearPoints",
                          "LineWidth", "LineList", "LineCaps", "LineJoin", "Space", "MainTexture", "Texture", "UVRect",
                          "mainTexture"])
        # Its fields come from its descriptor, listed first; the set of names is what scripts rely on.
        self.assertEqual(sorted(section(markdown, "ScrapeImage")),
                         sorted(["OnPointerDown", "OnPointerUp", "Reset", "onStart", "onFinish", "padding", "percent", "radius"]))
        self.assertEqual(section(markdown, "JoinType"), ["Bevel", "Miter"])
        self.assertEqual(section(markdown, "PositionType"), ["Relative", "Absolute"])
        self.assertIn("| `padding` | property | `Engine.RectOffset` |", markdown)
        self.assertIn("| `mainTexture` | property | `Engine.Texture2D` (read-only) |", markdown)
        self.assertIn("Base: `Engine.UI.Text`", section_text(markdown, "HyperlinkText"))


def section_text(markdown, name):
    start = markdown.index("## " + name + "\n")
    end = markdown.find("\n## ", start + 1)
    return markdown[start:end if end >= 0 else len(markdown)]


if __name__ == "__main__":
    sys.exit(unittest.main())
