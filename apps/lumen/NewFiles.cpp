// The starter game of `lumen new`, one entry per file.
#include "NewCommand.h"

namespace lumen::player {

const std::vector<std::pair<std::string, std::string>>& NewCommand::Files() {
    // The entries refer to each other by name, and no compiler checks it. main.lua requires
    // "View.Hello", which is src/Lua/View/Hello.lua; that script loads ui/hello/HelloView.prefab
    // from src/Assets and looks up its children "Count" and "Button"; app.json lists
    // Scenes/Main.json; the loading view's slider refers to "Slider/Fill Area/Fill". The server
    // attribute in Setting.xml must equal PLACEHOLDER_SERVER in Player.cpp character for
    // character, since the player searches for that text to tell a package that was never packed.
    // Rename on both sides or the starter breaks when it runs.
    static const std::vector<std::pair<std::string, std::string>> files = {
        {"src/lumen-pack.json", R"starter({
 "//": "The build settings lumen-pack reads: version, server folder, Setting.xml values, extra server configuration keys.",
  "version": "1.0.0",
  "platform": "android",
  "appid": "my.game",
  "channel": "desktop",
  "assetConfig": "AssetConfig.txt",
  "config": {}
}
)starter"},
        {"src/AssetConfig.txt", R"starter(ui|3
)starter"},
        {"src/Lua/main.lua",
         R"starter(-- The game's entry: the host runs this file once the resources are up to date, then calls
-- main(). onpause(), onresume() and onquit() are optional: the host calls them when the window
-- loses or regains the player and when the game ends (save there).
local Hello = require "View.Hello"

function main()
    Util.Log("My game: started")
    Hello.Show()
end

function onquit()
    Util.Log("My game: bye")
end
)starter"},
        {"src/Lua/View/Hello.lua",
         R"starter(-- The first screen: a title, a counter and a button that counts taps. Its template is
-- Assets/ui/hello/HelloView.prefab, packed into the bundle "ui_hello.ab".
local Hello = {}

function Hello.Show()
    -- Shown anew (after a reload in lumen dev): the screen shown before goes. The count lives
    -- in Hello.taps, which this file never sets, so a reload keeps it.
    if Hello.view and not IsNull(Hello.view) then Engine.Object.Destroy(Hello.view) end
    local template = LuaHelper.GetAssetManager():LoadAsset("ui/hello/HelloView.prefab", "Template")
    local view = Util.AddChild(LuaHelper.GetLayerManager().UIModule, template)
    Hello.view = view
    local count = view.transform:Find("Count"):GetComponent("Text")
    count.text = tostring(Hello.taps or 0)
    LuaListener.Get(view.transform:Find("Button").gameObject).onClick = function()
        Hello.taps = (Hello.taps or 0) + 1
        local taps = Hello.taps
        count.text = tostring(taps)
    end
end

return Hello
)starter"},
        {"src/Assets/ui/hello/HelloView.prefab", R"starter({
 "//": "The hello screen's template: objects, their components and fields (see docs/templates.md).",
 "name": "HelloView",
 "components": [
  {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
  {"type": "Image", "fields": {"color": "#1E293B"}}
 ],
 "children": [
  {"name": "Title", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0.6], "anchorMax": [1, 0.9], "sizeDelta": [0, 0]}},
    {"type": "Text", "fields": {"text": "Hello, Lumen", "fontSize": 56, "alignment": 4, "color": "#F8FAFC"}}
   ]},
  {"name": "Count", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0.4], "anchorMax": [1, 0.6], "sizeDelta": [0, 0]}},
    {"type": "Text", "fields": {"text": "0", "fontSize": 40, "alignment": 4, "color": "#FBBF24"}}
   ]},
  {"name": "Button", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.2], "anchorMax": [0.5, 0.2], "sizeDelta": [240, 70]}},
    {"type": "Image", "fields": {"color": "#2563EB"}},
    {"type": "Button"}
   ], "children": [
    {"name": "Text", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "Text", "fields": {"text": "Tap me", "fontSize": 28, "alignment": 4, "color": "#FFFFFF", "raycastTarget": false}}
     ]}
   ]}
 ]
}
)starter"},
        {"app/app.json", R"starter({
 "//": "The application package's manifest: product name, screen size, scenes.",
  "productName": "My Game",
  "screen": { "width": 1280, "height": 720 },
  "scenes": ["Scenes/Main.json"]
}
)starter"},
        {"app/Scenes/Main.json", R"starter({
 "//": "The first scene: the host's entry object, the UI root and the event system.",
  "name": "Main",
  "objects": [
    {
      "name": "Main",
      "components": [{ "type": "Main" }, { "type": "AudioSource", "fields": { "playOnAwake": false, "volume": 0.6 } }]
    },
    {
      "name": "UIRoot",
      "components": [
        { "type": "RectTransform" },
        { "type": "Canvas", "fields": { "renderMode": 0, "sortingOrder": 0 } },
        { "type": "CanvasScaler", "fields": {
            "uiScaleMode": 1, "referenceResolution": [1280, 720], "screenMatchMode": 0, "matchWidthOrHeight": 0 } },
        { "type": "GraphicRaycaster" }
      ]
    },
    {
      "name": "EventSystem",
      "components": [{ "type": "EventSystem" }]
    }
  ]
}
)starter"},
        {"app/Resources/PreloadView.json", R"starter({
 "//": "The loading view the host shows while resources are checked and unpacked.","name":"PreloadView","components":[{"type":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}},{"type":"Image","fields":{}},{"type":"PreloadView"}],"children":[{"name":"Loadtext","components":[{"type":"RectTransform","fields":{"anchorMin":[0.15,0],"anchorMax":[0.85,0],"pivot":[0.5,0],"anchoredPosition":[0,162],"sizeDelta":[0,44]}},{"type":"Text","fields":{"text":"0 %","fontSize":30,"alignment":4,"color":"#FFFFFF","raycastTarget":false}},{"type":"Shadow","fields":{"effectColor":"#00000080","effectDistance":[2,-2]}}]},{"name":"Slider","components":[{"type":"RectTransform","fields":{"anchorMin":[0.15,0],"anchorMax":[0.85,0],"anchoredPosition":[0,140],"sizeDelta":[0,22]}},{"type":"Image","fields":{"type":1,"color":"#FFFFFF2E"}},{"type":"Slider","fields":{"fillRect":{"ref":"Slider/Fill Area/Fill"},"minValue":0,"maxValue":1,"value":0,"interactable":false,"transition":0}}],"children":[{"name":"Fill Area","components":[{"type":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[-6,-6]}}],"children":[{"name":"Fill","components":[{"type":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[0,1],"sizeDelta":[0,0]}},{"type":"Image","fields":{"type":1,"color":"#4FD1C5","raycastTarget":false}}]}]},{"name":"Text","components":[{"type":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,0],"pivot":[0.5,1],"anchoredPosition":[0,-14],"sizeDelta":[0,36]}},{"type":"Text","fields":{"text":"","fontSize":22,"alignment":1,"color":"#C9D4E8","raycastTarget":false}}]}]}]}
)starter"},
        {"app/Resources/MessageBox.json", R"starter({
 "//": "The message box the host shows for update questions.","name":"MessageBox","components":[{"type":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}},{"type":"Image","fields":{"color":"#0A0F1E99"}},{"type":"CanvasGroup"},{"type":"MessageBox"}],"children":[{"name":"Panel","components":[{"type":"RectTransform","fields":{"sizeDelta":[600,340]}},{"type":"Image","fields":{"type":1,"color":"#F7F9FC"}},{"type":"Shadow","fields":{"effectColor":"#00000059","effectDistance":[0,-6]}}]},{"name":"Content","components":[{"type":"RectTransform","fields":{"anchoredPosition":[0,34],"sizeDelta":[480,180]}}],"children":[{"name":"Text","components":[{"type":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}},{"type":"Text","fields":{"text":"","fontSize":26,"alignment":4,"color":"#1F2937","raycastTarget":false}}]}]},{"name":"Buttons","components":[{"type":"RectTransform","fields":{"anchoredPosition":[0,-112],"sizeDelta":[540,64]}}],"children":[{"name":"YES","components":[{"type":"RectTransform","fields":{"anchoredPosition":[-130,0],"sizeDelta":[220,60]}},{"type":"Image","fields":{"type":1,"color":"#2563EB"}},{"type":"Button"}],"children":[{"name":"Text","components":[{"type":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}},{"type":"Text","fields":{"text":"OK","fontSize":26,"alignment":4,"color":"#FFFFFF","raycastTarget":false}}]}]},{"name":"NO","components":[{"type":"RectTransform","fields":{"anchoredPosition":[130,0],"sizeDelta":[220,60]}},{"type":"Image","fields":{"type":1,"color":"#E2E8F0"}},{"type":"Button"}],"children":[{"name":"Text","components":[{"type":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}},{"type":"Text","fields":{"text":"Cancel","fontSize":26,"alignment":4,"color":"#334155","raycastTarget":false}}]}]}]},{"name":"Close","components":[{"type":"RectTransform","fields":{"anchoredPosition":[264,134],"sizeDelta":[40,40]}},{"type":"Image","fields":{"color":"#E2E8F0"}},{"type":"Button"}],"children":[{"name":"Text","components":[{"type":"RectTransform","fields":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}},{"type":"Text","fields":{"text":"\u00d7","fontSize":28,"alignment":4,"color":"#475569","raycastTarget":false}}]}]}]}
)starter"},
        {"app/StreamingAssets/Setting.xml", R"starter(<?xml version="1.0" encoding="utf-8"?>
<!-- Where the game finds its server configuration; lumen-pack rewrites it. -->
<settings>
  <setting version="1.0.0" server="http://127.0.0.1:8080/" appid="my.game" channel="desktop" />
</settings>
)starter"},
        {"README.txt", R"starter(A Lumen game made by `lumen new`.

  src/  the game's source tree: Lua/ (scripts, Lua/main.lua first), Assets/ (templates, images,
        sounds, fonts; AssetConfig.txt cuts them into bundles), lumen-pack.json (build settings)
  app/  the application package the player plays: app.json, Scenes/, Resources/ (the loading
        view and message box the host shows), StreamingAssets/ (written by lumen-pack)

Pack and play:  lumen-pack src --out server --app app && lumen run app
)starter"},
    };
    // Handed out by const reference, so callers share the one list and cannot alter it.
    return files;
}

}  // namespace lumen::player
